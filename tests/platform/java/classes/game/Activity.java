package game;

/** Only a base: the bridge must find methods on an object's own class. */
public class Activity {
  @Override
  public String toString() {
    return "activity";
  }
}
