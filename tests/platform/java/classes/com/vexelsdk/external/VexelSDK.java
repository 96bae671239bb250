package com.vexelsdk.external;

import game.Activity;
import game.Calls;
import keel.player.KeelPlayer;

public final class VexelSDK {
  private static final VexelSDK INSTANCE = new VexelSDK();

  public static VexelSDK getInstance() { return INSTANCE; }

  public void startLogin() throws InterruptedException {
    Calls.record();
    Thread dialog = new Thread(() -> KeelPlayer.sendMessage("GameEngine", "OnNySDKCallback",
        "OnNyLoginSuccess,{\"account\":\"玩家😀\",\"token\":\"T0K3N\",\"is_cert\":\"0\"}"));
    dialog.start();
    dialog.join();
  }

  public void showAgreementDialog(String kind) { Calls.record(kind); }
  public void logout() { Calls.record(); }
  public void accountDelete() { Calls.record(); }
  public String getChannelType() { Calls.record(); return "official"; }
  public String getRealChannelId() { Calls.record(); return "1001"; }
  public boolean isEmulator(Activity activity) { Calls.record(activity); return true; }
}
