#include "merge/create_object.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "merge/board_transaction.h"
#include "merge/file_handler.h"
#include "merge/move_object.h"
#include "merge/object.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/ui/ui.h"

namespace farm {

namespace {

// The order in which a name is looked up for its picture and for the top level.
constexpr std::array<Type, kTypeCount> kLookupOrder = [] {
    std::array<Type, kTypeCount> out{};
    PerKind<AnimalKind> kinds = kinds_in_order(&KindRow::lookup_place);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = type_of(kinds[i]);
    return out;
}();

// Skipping children that await destruction frees a cell at once, within the frame in which its
// object was destroyed.
bool occupied(const engine::Transform& cell) {
    for (const engine::Transform* child : cell.children())
        if (!child->object().destroy_pending()) return true;
    return false;
}

bool present(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

/// Keeps the board file as it was under a name of its own, beside it; returns that name, or ""
/// when it could be neither copied nor renamed. A file that can be read is copied, so that it stays
/// in place until the mended board replaces it in one step; one that cannot be read is renamed,
/// which needs no permission to read it.
std::string keep_aside(const std::string& path, bool readable) {
    std::error_code ec;
    if (readable) {
        std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
        std::string aside = path + ".damaged-" + stamp;
        for (int n = 2; present(aside); ++n) aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
        if (std::filesystem::copy_file(path, aside, ec)) return aside;
        std::filesystem::remove(aside, ec);  // a part-written copy is no copy
    }
    std::string aside = engine::unreadable_aside_name(path, present);
    std::filesystem::rename(path, aside, ec);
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

bool CreateObject::CreateObjectInPanel(int value) {
    if (value < 1 || value > kKindCount || !prefab || !objectType || !readOnly_.empty()) return false;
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
    if (!readOnly_.empty()) return;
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

void CreateObject::SetReadOnly(const std::string& why, bool changed) {
    unsaved_ = unsaved_ || changed;
    if (!readOnly_.empty()) return;
    readOnly_ = why;
    engine().log().warn("merge board: " + why + "; the board is read-only for this run");
    engine().storage.board_read_only = kReadOnlyNotice;
    // What the board shows stays what the disk holds: nothing on it moves any more.
    for (const auto& cell : cells) {
        if (!cell) continue;
        for (engine::Transform* child : cell->children())
            if (auto* move = child->object().get<MoveObject>()) move->set_enabled(false);
    }
}

void CreateObject::LoadObjects() {
    if (loaded_) return;
    loaded_ = true;
    entries.clear();
    engine().storage.board_read_only.clear();
    if (engine().data_folder.empty()) return;  // a run that keeps no files starts with an empty board

    engine::Log& log = engine().log();
    BoardTransaction::Recovery recovery = BoardTransaction::Recover(engine());
    std::string path = FileHandler::GetPath(recovery.source);
    std::vector<std::string> problems;

    // What stands in the board file's place: nothing (an empty board), a file, or something else.
    bool readable = true;
    std::string text;
    std::error_code ec;
    if (present(path) && !std::filesystem::is_regular_file(path, ec)) {
        readable = false;
        problems.push_back("it is not a file");
    } else if (present(path)) {
        try {
            text = engine::read_file(path);
        } catch (const std::exception& e) {
            readable = false;
            problems.push_back(std::string("it cannot be read (") + e.what() + ")");
        }
    }
    if (readable && !text.empty() && text != "{}") {
        try {
            JsonHelper::Read<Item> read = JsonHelper::FromJsonEach<Item>(text);
            entries = std::move(read.records);
            if (read.rejected)
                problems.push_back(std::to_string(read.rejected) + " of its entries are not board objects (" +
                                   read.first_rejection + ")");
        } catch (const std::exception& e) {
            problems.push_back(std::string("it is not a board file (") + e.what() + ")");
        }
    }

    // An object's worth is the catalogue's; a name the catalogue does not have is no board object.
    std::vector<Item> known;
    known.reserve(std::min(entries.size(), cells.size()));
    std::size_t unknown = 0, repriced = 0;
    for (Item& e : entries) {
        auto entry = objectType ? objectType->find(e.name) : std::nullopt;
        if (!entry) {
            ++unknown;
            continue;
        }
        int worth = objectType->price(entry->kind, entry->level);
        if (e.price != worth && repriced++ == 0)
            log.warn("merge board: " + e.name + " was kept as worth " + std::to_string(e.price) +
                     "; it is worth " + std::to_string(worth));
        e.price = worth;
        known.push_back(std::move(e));
    }
    if (unknown)
        problems.push_back(std::to_string(unknown) + " of its entries name nothing the catalogue has");
    if (repriced > 1)
        log.warn("merge board: " + std::to_string(repriced) +
                 " objects were kept at another worth than theirs");

    // Entries that name a cell of the board which is still free go there; the others wait for
    // whatever cells are left once every well-placed entry has its own.
    std::vector<const Item*> homeless;
    for (const Item& e : known) {
        bool fits = e.parrentIndex >= 0 && e.parrentIndex < static_cast<int>(cells.size()) &&
                    cells[static_cast<std::size_t>(e.parrentIndex)] &&
                    !occupied(*cells[static_cast<std::size_t>(e.parrentIndex)]);
        if (fits)
            place(*cells[static_cast<std::size_t>(e.parrentIndex)], e);
        else
            homeless.push_back(&e);
    }
    std::size_t moved = 0, left = 0;
    for (const Item* e : homeless) {
        // No room left: the entry stays in the copy kept aside and is neither an object nor a
        // product, so a file cannot make more than the board holds.
        engine::Transform* cell = FindFreeCells();
        if (!cell) {
            ++left;
            continue;
        }
        place(*cell, *e);
        ++moved;
    }
    if (!homeless.empty())
        problems.push_back(std::to_string(homeless.size()) +
                           " of its objects named a cell that is missing or taken (" + std::to_string(moved) +
                           " moved to a free cell" +
                           (left ? ", " + std::to_string(left) + " left out: the board is full" : "") + ")");
    entries.clear();

    if (!recovery.read_only.empty()) {
        SetReadOnly(recovery.read_only, false);
        return;
    }
    if (problems.empty()) return;
    std::string problem;
    for (const std::string& p : problems) problem += (problem.empty() ? "" : "; ") + p;
    std::string aside = keep_aside(path, readable);
    if (aside.empty()) {
        // Writing the mended board would lose the only copy of what the file holds.
        log.warn("merge board: " + path + ": " + problem + "; it could be neither copied nor renamed aside");
        SetReadOnly("the board file could not be kept aside", false);
        return;
    }
    log.warn("merge board: " + path + ": " + problem + "; the file as it was is kept as " + aside);
    needsSave = true;
}

}  // namespace farm
