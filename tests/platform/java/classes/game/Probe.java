package game;

/** What the tests of the bridge itself call. */
public final class Probe {
  public static int number = 1;

  public static String echo(String text) { return text; }
  public static short echo(short value) { return value; }
  public static int echo(int value) { return value; }
  public static long echo(long value) { return value; }

  public static int codePointAt(String text, int index) { return text.codePointAt(index); }

  public static String pick(Object value) { return "object"; }
  public static String pick(Activity value) { return "activity"; }
  public static String pick(String value) { return "text"; }

  public static Object nothing() { return null; }
  public static double fraction() { return 0.5; }

  public static void fail() {
    throw new IllegalStateException("outer", new ArithmeticException("cause"));
  }

  public static void failBeyondDescription() {
    throw new RuntimeException() {
      @Override
      public String toString() { throw this; }
    };
  }
}
