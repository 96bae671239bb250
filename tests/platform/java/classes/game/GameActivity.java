package game;

public final class GameActivity extends Activity {
  public void InitSDK() { Calls.record(); }
  public boolean IsSdkInitialized() { Calls.record(); return false; }
  public void exitGame() { Calls.record(); }

  public boolean pay(String amount, String goodsName, String goodsId, String amountUnit,
      String notifyUrl, String orderId, String account, String serverId, String roleId,
      String extrasParams) {
    Calls.record(amount, goodsName, goodsId, amountUnit, notifyUrl, orderId, account, serverId,
        roleId, extrasParams);
    return true;
  }

  public void dataReport(String roleId, String type, long time, String json) {
    Calls.record(roleId, type, time, json);
  }

  public void exchangeGameProp(String code, String redeemUrl, String ext) {
    Calls.record(code, redeemUrl, ext);
  }

  public String getOAID() { Calls.record(); return null; }
  public String GetNetworkType() { Calls.record(); return "wifi"; }
  public String getProvidersName() { Calls.record(); return "运营商"; }
  public String GetSDKAppId() { Calls.record(); return null; }

  public void startMonitor() { Calls.record(); }
  public void stopMonitor() { Calls.record(); }
  public void startRttCheck(String host, short port) { Calls.record(host, port); }
  public void stopRttCheck() { Calls.record(); }
  public void startTcp(String url, short port, int type) { Calls.record(url, port, type); }
  public void stopTcp(int type, long socketId) { Calls.record(type, socketId); }
}
