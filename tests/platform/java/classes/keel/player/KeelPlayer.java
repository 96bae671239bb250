package keel.player;

import game.Activity;
import game.Calls;

public final class KeelPlayer {
  public static Activity currentActivity = new game.GameActivity();

  public static native void sendMessage(String objectName, String method, String text);

  public static boolean hasPermission(String permission) {
    return permission.equals("granted");
  }

  public static void requestPermission(String permission) {
    Calls.record(permission);
  }
}
