#include "content/kind_marks_view.h"
#include "content/farm_rooms.h"

#include <string>

#include "content/art/sprites.h"
#include "platform/sprite.h"

namespace content {

namespace {

/// The picture's side, metres at the texts' scale, and how far above the texts' anchor its
/// centre stands: just clear of the top line, the paddock price or an animal's price over its
/// count. Above rather than beside: the signs stand side by side along the paddocks' row, and a
/// narrow block of picture over texts keeps clear of the next sign's on a narrow screen.
constexpr float kPictureSide = 0.95f;
constexpr float kOverPaddockPrice = 0.86f;
constexpr float kOverAnimalLines = 1.08f;
constexpr float kRightOfCentre = 0.f;

void hang_on(engine::Scene& s, engine::Transform& texts, AnimalKind kind) {
    const bool paddock_price = texts.object().name.find("BuyPaddock") != std::string::npos;
    auto& o = s.create(texts.object().name + "KindMark", &texts);
    o.transform().local_position = {0.f, 0.f, 0.3f};
    auto& picture = o.add<engine::SpriteRenderer>();
    picture.sprite = art::sign_picture_sprite(index_of(kind));
    picture.size = engine::Vec2(kPictureSide);
    picture.facing_offset = {kRightOfCentre, paddock_price ? kOverPaddockPrice : kOverAnimalLines};
    picture.billboard = true;
    // Drawn unlit over the scene like the texts: it reads at night.
    picture.on_top = true;
}

}  // namespace

void hang_kind_picture(engine::Scene& s, engine::SceneObject& sign, AnimalKind kind) {
    const std::string texts_suffix = "ViewTexts";
    for (engine::Transform* view : sign.transform().children())
        for (engine::Transform* texts : view->children()) {
            const std::string& n = texts->object().name;
            if (n.size() > texts_suffix.size() && n.ends_with(texts_suffix)) hang_on(s, *texts, kind);
        }
}

}  // namespace content
