// The animals' art table: each kind's row brings pieces of its own (a row that borrows another
// kind's model, face or product would build and pass the table's checks, and show the wrong
// animal), and the public painters stay safe for a number that is no kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/art/animal_art.h"
#include "content/art/farm_art.h"
#include "content/art/sprites.h"
#include "core/kinds.h"
#include "platform/render/image.h"

using namespace farm;

namespace {

// Every position and colour of a model, part by part, so two models compare as wholes.
std::vector<float> model_numbers(const art::AnimalModel& m) {
    std::vector<float> out;
    for (const art::AnimalPart& p : m.parts)
        for (const engine::Vertex& v : p.mesh.vertices)
            for (float f : {v.position.x, v.position.y, v.position.z, v.colour.x, v.colour.y, v.colour.z})
                out.push_back(f);
    return out;
}

engine::Bitmap face_of(AnimalKind k) {
    engine::Bitmap img(64, 64);
    engine::Painter p(img);
    art::animal_art(k).face(p, engine::Vec2(32.f), 64.f);
    return img;
}

TEST(AnimalArtTable, EveryKindHasAModelAFaceAndAProductOfItsOwn) {
    struct Drawn {
        std::vector<float> model;
        engine::Bitmap face, product;
    };
    std::vector<Drawn> drawn;
    for (AnimalKind k : kAllKinds)
        drawn.push_back(
            {model_numbers(art::build_animal(k)), face_of(k), art::paint_product(index_of(k), 1, 64)});
    for (std::size_t a = 0; a < drawn.size(); ++a)
        for (std::size_t b = a + 1; b < drawn.size(); ++b) {
            SCOPED_TRACE(std::string(kind_name(kAllKinds[a])) + " and " +
                         std::string(kind_name(kAllKinds[b])));
            EXPECT_NE(drawn[a].model, drawn[b].model);
            EXPECT_NE(drawn[a].face.pixels, drawn[b].face.pixels);
            EXPECT_NE(drawn[a].product.pixels, drawn[b].product.pixels);
        }
}

// A product picture for a number that is no kind is its badge alone, with nothing read from
// outside the table.
TEST(AnimalArtTable, AProductOfNoKindIsItsBadgeAlone) {
    const engine::Bitmap none = art::paint_product(kKindCount, 2, 64);
    EXPECT_EQ(art::paint_product(-1, 2, 64).pixels, none.pixels);
    EXPECT_NE(art::paint_product(0, 2, 64).pixels, none.pixels);
}

}  // namespace
