#include "level/sugar_maker.h"

#include <algorithm>
#include <string>

#include "level/grain_picture.h"
#include "level/pipe_opening.h"
#include "platform/engine/engine.h"
#include "platform/log/log.h"
#include "platform/render/animation.h"
#include "platform/render/renderers.h"
#include "progress/current_level.h"

namespace brimwell {
// ---- The emitter ------------------------------------------------------------------------------

void SugarMaker::start() {
    find_pipe_objects(engine(), pipe, tutorial_Panel);
    // Level 1 waits for the tutorial's OK; a scene without the panel has nothing to confirm
    // and pours at once. On other levels the panel is left as the scene has it.
    if (CurrentLevel::level_ == 1 && tutorial_Panel) {
        tutorial_Panel->set_active(true);
    } else {
        start_routine("play_anim", play_anim());
    }
    if (m_level != 0) {
        if (TextMesh* caption = m_text.get()) {
            caption->text = "Level" + std::to_string(m_level);
        } else {
            log::write("Error SugarMaker on \"" + game_object().name() +
                       "\": m_level is set but m_text names no caption");
        }
    }
}

void SugarMaker::ok_btn() {
    start_routine("play_anim", play_anim());
    if (tutorial_Panel) tutorial_Panel->set_active(false);
}

Routine SugarMaker::play_anim() {
    // A frame, the pipe's "cup_fall", then the wait before the first grain. (Written in each
    // emitter: clang's coverage build fails on a shared coroutine for it.)
    co_await next_frame();
    pipe->require<Animation>().play("cup_fall");
    start_routine("wait_sugar_fall", wait_sugar_fall());
}

Routine SugarMaker::wait_sugar_fall() {
    co_await seconds(kPipeSettleSeconds);
    start_routine("make", make());
}

Routine SugarMaker::make() {
    if (m_sugar.empty() || !m_left || !m_right) {
        log::write("Error SugarMaker on \"" + game_object().name() +
                   "\": m_sugar, m_left and m_right must all be set; it makes no grains");
        co_return;
    }
    for (;;) {
        co_await seconds(m_makeTime);
        const GameObject* left = m_left.get();
        const GameObject* right = m_right.get();
        if (left == nullptr || right == nullptr) co_return;  // a marker was destroyed
        GameObject* grain = engine().instantiate(m_sugar.name);
        if (grain == nullptr) co_return;  // the log says why; more tries would only repeat it
        const float x =
            engine().random_range(left->transform().position().x, right->transform().position().x);
        grain->transform().set_position({x, transform().position().y, 0});
        grain->set_parent(&game_object(), true);
    }
}

// ---- The grain --------------------------------------------------------------------------------

void Sugar::start() {
    engine().destroy(game_object(), m_dead);
}

void Sugar::changeColor(Color c) {
    m_color = c;
    if (Renderer* r = grain_renderer(game_object())) r->material().color = c;
}

void register_sugar_maker(Registry& r) {
    r.add<SugarMaker>("SugarMaker")
        .field("m_makeTime", &SugarMaker::m_makeTime)
        .field("m_sugar", &SugarMaker::m_sugar)
        .field("m_left", &SugarMaker::m_left)
        .field("m_right", &SugarMaker::m_right)
        .field("m_text", &SugarMaker::m_text, "TextMesh")
        .field("m_level", &SugarMaker::m_level)
        .op("ok_btn", &SugarMaker::ok_btn);
    r.add<Sugar>("Sugar").field("m_dead", &Sugar::m_dead).field("m_color", &Sugar::m_color);
}

}  // namespace brimwell
