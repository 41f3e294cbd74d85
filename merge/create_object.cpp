/*
 * The scene itself holds the board's state: a cell is taken while it has a child not awaiting
 * destruction, and saving walks the cells to turn such children into records. On creation the file
 * folder is bound, an interrupted save is settled, and the entries are placed in two passes, with
 * leftovers going back to the product counts. New and loaded objects both come from `create`, and
 * the caller must then give them their name, price and picture through `Initialize`.
 */
#include "merge/create_object.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "merge/board_transaction.h"
#include "merge/file_handler.h"
#include "merge/object.h"
#include "merge/saved_products.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/ui/ui.h"

namespace {

// The order in which a name is looked up for its picture and for the top level.
constexpr std::array<Type, kTypeCount> kLookupOrder = {Type::Chicken, Type::Cow,     Type::Goat, Type::Goose,
                                                       Type::Horse,   Type::Ostrich, Type::Pig,  Type::Sheep};

// Skipping children that await destruction frees a cell at once, within the frame in which its
// object was destroyed.
bool occupied(const engine::Transform& cell) {
    for (const engine::Transform* child : cell.children())
        if (!child->object().destroy_pending()) return true;
    return false;
}

/// Keeps a copy of the board file as it was under a name of its own, beside it; returns that name.
std::string keep_aside(const std::string& path) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::string aside = path + ".damaged-" + stamp;
    // The stamp is only exact to the second, so a second copy in that second gets "-2", the next
    // "-3", and no earlier copy is replaced.
    for (int n = 2; std::filesystem::exists(aside); ++n)
        aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::copy_file(path, aside, ec);
    // An empty name tells the caller that the copy failed; loading goes on either way.
    return ec ? "" : aside;
}

}  // namespace

void CreateObject::on_create() {
    // Binding must come first, since `GetPath` throws while no folder is bound.
    FileHandler::Bind(engine().data_folder);
    LoadObjects();
}

// ---- placing ---------------------------------------------------------------------------------

Object& CreateObject::create(engine::Transform& cell) {
    engine::SceneObject& o =
        scene().instantiate(*prefab, engine::Vec3(0.f), engine::identity_rotation(), &cell);
    Object& obj = *o.get<Object>();
    obj._parentWhenMoving = parentWhenMoving;
    // Both anchors at the middle with no offset centre the object in its cell.
    if (auto* rect = o.get<engine::ui::UiRect>()) {
        rect->anchor_min = rect->anchor_max = engine::Vec2(0.5f);
        rect->anchored_position = engine::Vec2(0.f);
    }
    return obj;
}

// Every check comes before `create`, so a refused call leaves the board unchanged. Product numbers
// start at 1: value 1 takes `kAllKinds[0]`.
bool CreateObject::CreateObjectInPanel(int value) {
    if (value < 1 || value > kKindCount || !prefab || !objectType) return false;
    engine::Transform* cell = FindFreeCells();
    if (!cell) {
        if (value == 1) engine().log().write("Not Enough free cells");
        return false;
    }
    Type kind = type_of(kAllKinds[static_cast<std::size_t>(value - 1)]);
    Object& obj = create(*cell);
    obj.Initialize(objectType->name(kind, 1), objectType->price(kind, 1), objectType->sprite(kind, 1));
    return true;
}

engine::Transform* CreateObject::FindFreeCells() {
    for (const auto& cell : cells)
        if (cell && !occupied(*cell)) return cell.get();
    return nullptr;
}

// The name is the only key, and the first match wins. If two kinds shared a name, the one earlier
// in `kLookupOrder` would give the picture.
std::string CreateObject::CheckingObjectSprite(const std::string& obj) const {
    if (!objectType) return "";
    for (Type kind : kLookupOrder)
        for (int level = 1; level <= kLevelCount; ++level)
            if (objectType->name(kind, level) == obj) return objectType->sprite(kind, level);
    return "";
}

bool CreateObject::CheckParticleOnObject(const Object& obj) const {
    if (!objectType) return false;
    for (Type kind : kLookupOrder)
        if (obj.object().name == objectType->name(kind, kLevelCount)) return true;
    return false;
}

// An index out of range, an unset cell and a cell without a live board object all give null.
Object* CreateObject::object_in(int index) const {
    if (index < 0 || index >= static_cast<int>(cells.size()) || !cells[static_cast<std::size_t>(index)])
        return nullptr;
    for (engine::Transform* child : cells[static_cast<std::size_t>(index)]->children())
        if (!child->object().destroy_pending())
            if (Object* o = child->object().get<Object>()) return o;
    return nullptr;
}

// ---- saving ----------------------------------------------------------------------------------

void CreateObject::SaveObjects() {
    CollectEntries();
    FileHandler::SaveToJSON<Item>(entries, filename);
}

void CreateObject::CollectEntries() {
    entries.clear();
    for (const auto& cell : cells) {
        if (!cell) continue;
        // An object merged away this frame is still a child until the frame ends: skip it.
        for (engine::Transform* child : cell->children()) {
            if (child->object().destroy_pending()) continue;
            if (Object* o = child->object().get<Object>()) {
                entries.emplace_back(*o);
                engine().log().write("Saved");
            }
            // Only the first live child counts, so a cell gives at most one record, and none when
            // that child is not a board object.
            break;
        }
    }
}

// ---- loading ---------------------------------------------------------------------------------

void CreateObject::place(engine::Transform& cell, const Item& entry) {
    Object& obj = create(cell);
    // The saved price stands, even when the catalogue's has changed since.
    obj.Initialize(entry.name, entry.price, CheckingObjectSprite(entry.name));
    // The glow is not saved. It is worked out again from the name, as `MergeObjects` turns it on
    // only at the moment of merging.
    if (CheckParticleOnObject(obj)) obj.TurnOnParticles();
}

void CreateObject::LoadObjects() {
    if (loaded_) return;
    // Set before any work, so a later call can never place the same entries twice, even after a
    // load that failed.
    loaded_ = true;
    entries.clear();
    if (engine().data_folder.empty()) return;  // a run that keeps no files starts with an empty board

    engine::Log& log = engine().log();
    // This has to run before the read: it may move the pending file into place, or name that file
    // as the source when the move fails.
    std::string source = BoardTransaction::Recover(engine());
    std::string path = FileHandler::GetPath(source);
    std::string problem;
    try {
        entries = FileHandler::ReadListFromJSON<Item>(source);
    } catch (const std::exception& e) {
        // An unreadable file becomes an empty list and a problem text; the text is what later
        // causes the file to be copied aside.
        problem = std::string("it cannot be read (") + e.what() + ")";
        entries.clear();
    }

    // Entries that name a cell of the board which is still free go there; the others wait for
    // whatever cells are left once every well-placed entry has its own.
    std::vector<const Item*> homeless;
    for (const Item& e : entries) {
        // The saved index is used directly as a position in `cells`, and its range is tested
        // before the cell is touched. If two entries name cell 5, the first in the file gets it
        // and the second waits.
        bool fits = e.parrentIndex >= 0 && e.parrentIndex < static_cast<int>(cells.size()) &&
                    cells[static_cast<std::size_t>(e.parrentIndex)] &&
                    !occupied(*cells[static_cast<std::size_t>(e.parrentIndex)]);
        if (fits)
            place(*cells[static_cast<std::size_t>(e.parrentIndex)], e);
        else
            homeless.push_back(&e);
    }
    int moved = 0, returned = 0, lost = 0;
    for (const Item* e : homeless) {
        // Each placement fills its cell at once, so the next search moves on to another one.
        if (engine::Transform* cell = FindFreeCells()) {
            place(*cell, *e);
            ++moved;
            continue;
        }
        // No room left: the object goes back to its kind's products, as the level-1 products it
        // was merged from.
        auto entry = objectType ? objectType->find(e->name) : std::nullopt;
        // Without a catalogue entry there is no kind or level to convert, so the object is only
        // counted for the warning.
        if (!entry) {
            ++lost;
            continue;
        }
        AnimalKind kind = kind_of(entry->kind);
        // Each merge joins two equal objects, so level n stands for 2^(n-1) products: level 1
        // returns 1, level 3 returns 1 << 2 = 4, level 4 returns 8.
        set_saved_products(kind, saved_products(kind) + (1 << (entry->level - 1)));
        ++returned;
    }
    if (!homeless.empty()) {
        problem += (problem.empty() ? "" : "; ") + std::to_string(homeless.size()) +
                   " of its objects named a cell that is missing or taken (" + std::to_string(moved) +
                   " moved to a free cell, " + std::to_string(returned) + " returned to the products" +
                   (lost ? ", " + std::to_string(lost) + " unknown to the catalogue left out" : "") + ")";
    }
    // A missing file also ends here: it reads as an empty list, which is no problem to report.
    if (problem.empty()) return;
    // The copy is taken before `needsSave` is raised, so the old content is set aside before the
    // save that flag asks for replaces it.
    std::string aside = keep_aside(path);
    log.warn(
        "merge board: " + path + ": " + problem + "; " +
        (aside.empty() ? "the file could not be copied aside" : "the file as it was is kept as " + aside));
    needsSave = true;
}
