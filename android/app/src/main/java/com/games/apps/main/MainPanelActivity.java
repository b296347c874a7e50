package com.games.apps.main;

import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.util.Log;
import android.view.KeyEvent;
import android.view.View;
import android.view.ViewGroup;

import com.google.android.gms.games.AuthenticationResult;
import com.google.android.gms.games.PlayGames;
import com.google.android.gms.games.PlayGamesSdk;
import com.google.android.gms.tasks.Task;

import games.puzzle.brw.R;

import org.libsdl.app.SDLActivity;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;

/**
 * The app's host activity: SDL's activity, which runs the game, plus what the game asks of its
 * host. It owns the player's sign-in, the leaderboards and the splash view shown while the game
 * starts. The game calls its five methods by name through JNI on the game's own thread,
 * finding the running activity in the static field "ctx"; the methods hand their work to the
 * UI thread and return at once. Before SDL starts the game, it copies the game's data from the
 * APK's assets into the app's files and passes the game its folders.
 */
public class MainPanelActivity extends SDLActivity {
    private static final String TAG = "Brimwell";
    private static final int LEADERBOARDS_REQUEST = 9004;
    /** The leaderboard the game submits its score to, by the name the game gives it. */
    private static final String BEST_SCORE = "Best Score";

    /** The running activity, for the game's calls; null while there is none. */
    public static volatile MainPanelActivity ctx;

    private volatile boolean signedIn;
    private View splash;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        ctx = this;
        copyGameData();
        PlayGamesSdk.initialize(this);
        super.onCreate(savedInstanceState);
        splash = getLayoutInflater().inflate(R.layout.splash, null);
        addContentView(splash, new ViewGroup.LayoutParams(
                ViewGroup.LayoutParams.MATCH_PARENT, ViewGroup.LayoutParams.MATCH_PARENT));
        // A player signed in on an earlier run is signed in again without being asked.
        keepSignInOf(PlayGames.getGamesSignInClient(this).isAuthenticated());
    }

    @Override
    protected void onDestroy() {
        super.onDestroy();
        if (ctx == this) ctx = null;
    }

    /** SDL's libraries and the game, in the order they load. */
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_ttf", "main"};
    }

    /** The game's command line: its data, its saves and its settings in the app's own files. */
    @Override
    protected String[] getArguments() {
        File files = getFilesDir();
        return new String[] {
            "--data", new File(files, "data").getPath(),
            "--prefs", new File(files, "prefs.db").getPath(),
            "--settings", new File(files, "settings.toml").getPath(),
        };
    }

    /**
     * The back key goes to the game (which opens its exit prompt or steps back a screen) and
     * never closes the activity by itself: the game quits through its own prompt.
     */
    @Override
    public boolean dispatchKeyEvent(KeyEvent event) {
        if (event.getKeyCode() == KeyEvent.KEYCODE_BACK && !SDLActivity.mBrokenLibraries) {
            if (event.getAction() == KeyEvent.ACTION_DOWN && event.getRepeatCount() == 0) {
                SDLActivity.onNativeKeyDown(KeyEvent.KEYCODE_BACK);
            } else if (event.getAction() == KeyEvent.ACTION_UP) {
                SDLActivity.onNativeKeyUp(KeyEvent.KEYCODE_BACK);
            }
            return true;
        }
        return super.dispatchKeyEvent(event);
    }

    // The five methods the game calls.

    /** A player is signed in (as the sign-in service last said). */
    public boolean isLogin() {
        return signedIn;
    }

    /** Starts sign-in; the game does not wait for it. */
    public void onSignInButtonClicked() {
        runOnUiThread(() -> keepSignInOf(PlayGames.getGamesSignInClient(this).signIn()));
    }

    /** Shows the leaderboards over the game. */
    public void onShowLeaderboardsRequested() {
        runOnUiThread(() -> PlayGames.getLeaderboardsClient(this)
                .getAllLeaderboardsIntent()
                .addOnSuccessListener(intent -> startActivityForResult(intent, LEADERBOARDS_REQUEST))
                .addOnFailureListener(e -> Log.w(TAG, "leaderboards cannot show", e)));
    }

    /** Submits the player's score to the named leaderboard. */
    public void submitScoreOnGBoard(int score, String leaderboard) {
        final String id = BEST_SCORE.equals(leaderboard) ? getString(R.string.leaderboard_best_score) : "";
        if (id.isEmpty()) {
            Log.w(TAG, "no leaderboard id for \"" + leaderboard + "\"; score " + score + " not sent");
            return;
        }
        runOnUiThread(() -> PlayGames.getLeaderboardsClient(this).submitScore(id, score));
    }

    /** Removes the splash view. */
    public void hideSplashView() {
        runOnUiThread(() -> {
            if (splash != null) splash.setVisibility(View.GONE);
        });
    }

    private void keepSignInOf(Task<AuthenticationResult> task) {
        task.addOnCompleteListener(done ->
                signedIn = done.isSuccessful() && done.getResult().isAuthenticated());
    }

    /**
     * Copies the assets' "data" folder into the app's files, where the game reads it, once for
     * each install or update of the app (a stamp file records which).
     */
    private void copyGameData() {
        File target = new File(getFilesDir(), "data");
        File stamp = new File(getFilesDir(), "data.stamp");
        String installed;
        try {
            installed = Long.toString(
                    getPackageManager().getPackageInfo(getPackageName(), 0).lastUpdateTime);
        } catch (PackageManager.NameNotFoundException e) {
            installed = "unknown";
        }
        if (target.isDirectory() && installed.equals(readText(stamp))) return;
        try {
            deleteTree(target);
            copyAssets(getAssets(), "data", target);
            writeText(stamp, installed);
        } catch (IOException e) {
            Log.e(TAG, "cannot copy the game's data to " + target, e);
        }
    }

    private static void copyAssets(AssetManager assets, String path, File target) throws IOException {
        String[] names = assets.list(path);
        if (names == null || names.length == 0) {
            try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(target)) {
                byte[] buffer = new byte[64 * 1024];
                for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
            }
            return;
        }
        if (!target.isDirectory() && !target.mkdirs()) throw new IOException("cannot make " + target);
        for (String name : names) copyAssets(assets, path + "/" + name, new File(target, name));
    }

    private static void deleteTree(File file) {
        File[] children = file.listFiles();
        if (children != null) for (File child : children) deleteTree(child);
        file.delete();
    }

    private static String readText(File file) {
        try (InputStream in = new FileInputStream(file)) {
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            byte[] buffer = new byte[256];
            for (int n; (n = in.read(buffer)) > 0;) bytes.write(buffer, 0, n);
            return new String(bytes.toByteArray(), StandardCharsets.UTF_8);
        } catch (IOException e) {
            return "";
        }
    }

    private static void writeText(File file, String text) throws IOException {
        try (OutputStream out = new FileOutputStream(file)) {
            out.write(text.getBytes(StandardCharsets.UTF_8));
        }
    }
}
