#include "content/kind_marks_view.h"
#include "content/farm_rooms.h"

#include <string>

#include "content/art/sprites.h"
#include "content/texts.h"
#include "platform/sprite.h"

namespace content {

namespace {

/// The picture's side, metres at the texts' scale, and where its centre stands: level with the
/// middle of the texts, just left of where they start (an animal's price's coin, the paddock's
/// price). Beside rather than above: seen from the night's overview, the signs along each arm of
/// the paddocks' row stand one above the next on the screen, and at the corner where the arms
/// meet the next sign is just below; a block no taller than its two lines keeps clear of both.
constexpr float kPictureSide = 0.97f;
constexpr float kLeftOfCentre = -1.34f;
constexpr float kLevelWithTexts = 0.f;

engine::SpriteRenderer& hang_on(engine::Scene& s, engine::Transform& texts, AnimalKind kind) {
    auto& o = s.create(texts.object().name + "KindMark", &texts);
    o.transform().local_position = {0.f, 0.f, 0.3f};
    auto& picture = o.add<engine::SpriteRenderer>();
    picture.sprite = art::sign_picture_sprite(index_of(kind));
    // It grows with the texts it stands beside when the text is large.
    picture.size = engine::Vec2(kPictureSide * text_scale());
    picture.facing_offset = engine::Vec2(kLeftOfCentre, kLevelWithTexts) * text_scale();
    picture.billboard = true;
    // Drawn unlit over the scene like the texts: it reads at night.
    picture.on_top = true;
    return picture;
}

}  // namespace

std::vector<HungPicture> hang_kind_picture(engine::Scene& s, engine::SceneObject& sign, AnimalKind kind) {
    const std::string texts_suffix = "ViewTexts";
    std::vector<HungPicture> hung;
    for (engine::Transform* view : sign.transform().children())
        for (engine::Transform* texts : view->children()) {
            const std::string& n = texts->object().name;
            if (n.size() > texts_suffix.size() && n.ends_with(texts_suffix))
                hung.push_back({&view->object(), &hang_on(s, *texts, kind)});
        }
    return hung;
}

}  // namespace content
