package com.games.apps.main;

/**
 * A stand-in for the app's host activity, for the JNI host's tests on a desktop JVM: the same
 * class name, static "ctx" and five methods, without Android. It records each call with its
 * arguments, answers isLogin as it is told, can be told to throw from one method, and can be
 * left without an activity in "ctx".
 */
public class MainPanelActivity {
    public static MainPanelActivity ctx = new MainPanelActivity();

    private static boolean signedIn;
    private static String throwing = "";
    private static final StringBuilder calls = new StringBuilder();

    /**
     * Sets what the stand-in does from now on and forgets the calls so far: whether a player is
     * signed in, the method that throws (an empty name: none), and whether "ctx" holds an
     * activity.
     */
    public static synchronized void configure(boolean signedIn, String throwing, boolean withCtx) {
        MainPanelActivity.signedIn = signedIn;
        MainPanelActivity.throwing = throwing;
        ctx = withCtx ? new MainPanelActivity() : null;
        calls.setLength(0);
    }

    /** The calls made since the last look, one a line as "method(arguments)", and forgets them. */
    public static synchronized String takeCalls() {
        String taken = calls.toString();
        calls.setLength(0);
        return taken;
    }

    private static synchronized void record(String method, String arguments) {
        calls.append(method).append('(').append(arguments).append(")\n");
        if (method.equals(throwing)) {
            throw new IllegalStateException(method + " told to throw");
        }
    }

    public boolean isLogin() {
        record("isLogin", "");
        return signedIn;
    }

    public void onSignInButtonClicked() {
        record("onSignInButtonClicked", "");
    }

    public void onShowLeaderboardsRequested() {
        record("onShowLeaderboardsRequested", "");
    }

    public void submitScoreOnGBoard(int score, String leaderboard) {
        record("submitScoreOnGBoard", score + ", " + leaderboard);
    }

    public void hideSplashView() {
        record("hideSplashView", "");
    }
}
