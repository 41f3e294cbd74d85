#include "content/art/animal_art.h"

#include <cstddef>
#include <iterator>

#include "content/art/animal_builders.h"

namespace art {

namespace {

// The small birds are drawn a little larger than life, so a child can pick them out from the day
// view. The floors: mud for the pig, straw for the birds, sand for the ostrich, a dry green for
// the goat and lush grass for the grazers.
// clang-format off
constexpr AnimalArt kAnimalArt[] = {
    // kind                model           face           product item       pen floor        scale
    {AnimalKind::Goose,   goose::model,   goose::face,   goose::product,   {226, 198, 122}, 1.2f},
    {AnimalKind::Goat,    goat::model,    goat::face,    goat::product,    {168, 170, 110}, 1.f},
    {AnimalKind::Ostrich, ostrich::model, ostrich::face, ostrich::product, {222, 196, 150}, 1.f},
    {AnimalKind::Pig,     pig::model,     pig::face,     pig::product,     {146, 112, 78},  1.f},
    {AnimalKind::Cow,     cow::model,     cow::face,     cow::product,     {112, 160, 66},  1.f},
    {AnimalKind::Horse,   horse::model,   horse::face,   horse::product,   {112, 160, 66},  1.f},
    {AnimalKind::Sheep,   sheep::model,   sheep::face,   sheep::product,   {112, 160, 66},  1.f},
    {AnimalKind::Chicken, chicken::model, chicken::face, chicken::product, {226, 198, 122}, 1.5f},
};
// clang-format on
static_assert(every_kind_once(kAnimalArt), "every kind has its art, once");

constexpr bool in_kind_order() {
    for (std::size_t i = 0; i < std::size(kAnimalArt); ++i)
        if (kind_index(kAnimalArt[i].kind) != i) return false;
    return true;
}
static_assert(in_kind_order(), "the art's rows follow the kind order, so a kind finds its row at once");

}  // namespace

const AnimalArt& animal_art(AnimalKind kind) {
    return kAnimalArt[kind_index(kind)];
}

}  // namespace art
