package com.games.apps.main;

/** A host activity that keeps its running object under another name than "ctx". */
public class NoCtxActivity {
    public static NoCtxActivity context = new NoCtxActivity();

    public boolean isLogin() {
        return true;
    }
}
