package com.games.apps.main;

/** A host activity whose "ctx" is declared as a plain Object, not as the activity's class. */
public class ObjectCtxActivity {
    public static Object ctx = new ObjectCtxActivity();

    public boolean isLogin() {
        return true;
    }
}
