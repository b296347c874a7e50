package com.games.apps.main;

/**
 * A host activity whose five methods have the right names but other signatures, as an app
 * built against another version of the game would have them.
 */
public class WrongSignatureActivity {
    public static WrongSignatureActivity ctx = new WrongSignatureActivity();

    public int isLogin() {
        return 1;
    }

    public boolean onSignInButtonClicked() {
        return true;
    }

    public void onShowLeaderboardsRequested(String leaderboard) {}

    public void submitScoreOnGBoard(long score, String leaderboard) {}

    public static void hideSplashView() {}
}
