// JSON for plain records: members in declaration order, a faithful round trip, and errors that say
// where the input went wrong.
#include "platform/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The initialisers matter to the tests: a member absent from the input must come back with the
// value given here.
struct Cell {
    std::string name;
    int price = 0;
    int parrentIndex = 0;
    bool glowing = false;
    double scale = 1.0;
    // Pairs each key with a pointer to its member. The order of this tuple is the order the
    // expected text below relies on, and the keys are matched letter for letter, so a respelled
    // key changes the format.
    static auto json_fields() {
        using engine::json::field;
        return std::tuple{field("name", &Cell::name), field("price", &Cell::price),
                          field("parrentIndex", &Cell::parrentIndex), field("glowing", &Cell::glowing),
                          field("scale", &Cell::scale)};
    }
    // Compares each member, scale included, without tolerance; the scales used here, 1.0 and 0.25,
    // are exact in binary.
    bool operator==(const Cell&) const = default;
};

// Nests records in an array beside an array of plain integers, so error paths such as
// Items[1].price and spare[1] can both arise.
struct Board {
    std::vector<Cell> Items;
    std::vector<int> spare;
    static auto json_fields() {
        using engine::json::field;
        return std::tuple{field("Items", &Board::Items), field("spare", &Board::spare)};
    }
    bool operator==(const Board&) const = default;
};

TEST(Json, WritesMembersInDeclarationOrderAndReadsThemBack) {
    // The second cell carries the awkward values: quotes that need escaping, a letter outside
    // ASCII that is written unescaped, a negative price and a fraction.
    Board board{{{"Milk_2", 12, 0, false, 1.0}, {"Wool \"fine\" ö", -3, 3, true, 0.25}}, {4, 5}};
    const std::string compact = engine::json::write(board);
    EXPECT_EQ(compact,
              R"({"Items":[{"name":"Milk_2","price":12,"parrentIndex":0,"glowing":false,"scale":1.0},)"
              R"({"name":"Wool \"fine\" ö","price":-3,"parrentIndex":3,"glowing":true,"scale":0.25}],)"
              R"("spare":[4,5]})");
    EXPECT_EQ(engine::json::read<Board>(compact), board);

    const std::string pretty = engine::json::write(board, /*pretty=*/true);
    // Twelve spaces are three levels of four: the board, its Items array and the cell. The leading
    // line break in the pattern makes the indentation exact.
    EXPECT_NE(pretty.find("\n            \"price\": 12,\n"), std::string::npos) << pretty;
    EXPECT_EQ(engine::json::read<Board>(pretty), board);
    // Two empty arrays must survive the trip as well.
    EXPECT_EQ(engine::json::read<Board>(engine::json::write(Board{})), Board{});
}

TEST(Json, MissingMembersKeepTheirDefaultsAndUnknownOnesAreIgnored) {
    // Unknown members appear at both levels, one of them holding an array that has to be skipped
    // whole, while spare is missing altogether.
    Board board = engine::json::read<Board>(R"({"Items":[{"name":"Egg","added_later":[1,2]}],"other":1})");
    ASSERT_EQ(board.Items.size(), 1u);
    EXPECT_EQ(board.Items[0], (Cell{"Egg", 0, 0, false, 1.0}));
}

TEST(Json, BadInputThrowsAnErrorThatSaysWhere) {
    struct Case {
        const char* text;
        const char* message;  // a part of the error's text
    };
    // The integer limits are probed one step outside: 2147483648 is one above the largest 32-bit
    // int and -2147483649 one below the smallest. In the case for Items[1].price the empty first
    // cell is accepted, so the index must point at the second.
    const Case cases[] = {
        {"", "not valid JSON"},
        {R"({"Items":[)", "not valid JSON"},
        {"[]", "the document: expected an object, found an array"},
        {R"({"Items":{}})", "Items: expected an array, found an object"},
        {R"({"Items":[{},{"price":"12"}]})", "Items[1].price: expected an integer, found a string"},
        {R"({"Items":[{"price":1.5}]})", "Items[0].price: expected an integer, found the number 1.5"},
        {R"({"Items":[{"price":2147483648}]})", "Items[0].price: 2147483648 is out of range"},
        {R"({"Items":[{"price":-2147483649}]})", "Items[0].price: -2147483649 is out of range"},
        {R"({"Items":[{"price":null}]})", "Items[0].price: expected an integer, found null"},
        {R"({"Items":[{"glowing":1}]})", "Items[0].glowing: expected true or false"},
        {R"({"Items":[{"name":7}]})", "Items[0].name: expected a string"},
        {R"({"Items":[{"scale":"big"}]})", "Items[0].scale: expected a number"},
        {R"({"spare":[1,true]})", "spare[1]: expected an integer, found true"},
    };
    for (const Case& c : cases) {
        try {
            engine::json::read<Board>(c.text);
            // Reached only if read returns normally. An exception of another type is not caught
            // here and fails the test through the framework.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const engine::json::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.text << " gave: " << e.what();
        }
    }
}

}  // namespace
