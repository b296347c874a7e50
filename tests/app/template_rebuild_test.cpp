// Every template of the game's data builds the same object the second time as the first: the
// later builds of a flat template (a grain, a line piece) set the values read at the first.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/game.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "platform/engine/scene_data.h"
#include "platform/log/log.h"

namespace brimwell {
namespace {

void describe(const GameObject& o, std::ostringstream& out) {
    const Transform& t = o.transform();
    const auto v3 = [&](Vec3 v) { out << v.x << ',' << v.y << ',' << v.z << ' '; };
    out << o.name() << " tag=" << o.tag() << " active=" << o.active_self()
        << " survives=" << o.survives_scene_load() << ' ';
    v3(t.local_position());
    v3(t.local_euler_angles());
    v3(t.local_scale());
    const Quat q = t.local_rotation();
    out << q.w << ',' << q.x << ',' << q.y << ',' << q.z << '\n';
    for (const auto& c : o.components()) {
        out << "  " << c->type_name() << " enabled=" << c->enabled() << '\n';
        if (c->type() == nullptr) continue;
        for (const FieldInfo& f : c->type()->fields) {
            const FieldValue v = f.get(*c);
            // A reference names its object; the objects themselves differ between builds.
            const auto* h = std::get_if<Handle<GameObject>>(&v);
            out << "    " << f.name << " = "
                << (h != nullptr ? (*h ? (*h)->name() : std::string("none"))
                                 : format_field_value(v))
                << '\n';
        }
    }
    for (const auto& child : o.children())
        describe(*child, out);
}

TEST(TemplateRebuild, EveryTemplateBuildsTheSameObjectAgain) {
    log::set_echo(false);
    EngineConfig config;
    config.data_dir = BRIMWELL_SOURCE_DIR "/data";
    config.registry = &game_registry();
    Engine engine(config);
    SceneData& data = engine.data();
    const auto names = data.template_names();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::ostringstream first, second, third;
        describe(*data.build_template(engine, name), first);
        describe(*data.build_template(engine, name), second);
        describe(*data.build_template(engine, name), third);
        EXPECT_EQ(second.str(), first.str());
        EXPECT_EQ(third.str(), first.str());
    }
}

}  // namespace
}  // namespace brimwell
