package game;

import java.util.StringJoiner;

/** Keeps the last call of the activity or the SDK, and makes calls fail on request. */
public final class Calls {
  private static String last;
  private static boolean failing;

  public static void record(Object... arguments) {
    String method = new Throwable().getStackTrace()[1].getMethodName();
    if (failing) throw new IllegalStateException(method + " 失败");
    StringJoiner call = new StringJoiner(", ", method + "(", ")");
    for (Object argument : arguments) {
      call.add(argument instanceof String ? "'" + argument + "'" : String.valueOf(argument));
    }
    last = call.toString();
  }

  public static String takeLast() {
    String taken = last;
    last = null;
    return taken;
  }

  public static void setFailing(boolean value) {
    failing = value;
  }
}
