// The merge board: its cells, the board objects on them, and the board file that keeps them.
//
// The board is created when the merge panel is first shown, and loads its file then. A board file
// that is damaged never stops the game and is never lost: every entry that is a whole record of a
// name the catalogue knows is placed, worth what the catalogue says; an entry whose cell is missing
// or taken goes to a free cell; what finds no cell, or is not a board object, is left out. The file
// as it was is kept beside it under another name (copied, or renamed when it cannot be read), and
// when neither can be done nothing is written over it: the board is read-only for the run.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/kinds.h"
#include "merge/item.h"
#include "merge/type_of_objects.h"
#include "platform/scene.h"

namespace farm {

class Object;

class CreateObject : public engine::Component {
  public:
    static constexpr const char* filename = "SavedObjects";
    /// What the player is told while the board is read-only: the text table's id of it.
    static constexpr const char* kReadOnlyNotice = "notice.board_read_only";

    const TypeOfObjects* objectType = nullptr;
    /// Every cell of the board, in the order they stand as children of their common parent.
    std::vector<engine::Ref<engine::Transform>> cells;
    /// The drag layer above the cells.
    engine::Ref<engine::Transform> parentWhenMoving;
    /// The board object template.
    const engine::Template* prefab = nullptr;
    /// Scratch list for saving and loading.
    std::vector<Item> entries;

    /// Loading had to change what the file held (a bad file): the board and the product counts are
    /// to be written again at once, so the next start finds what this one shows.
    bool needsSave = false;

    /// The board loads before the panel's own components read it.
    int creation_order() const override { return -1; }
    void on_create() override;

    /// Places a level-1 object of product number `value` (1 to 8) in the first free cell.
    bool CreateObjectInPanel(int value);
    /// The first free cell in `cells` order, or null.
    engine::Transform* FindFreeCells();
    /// The catalogue picture of a name; empty for a name the catalogue does not have.
    std::string CheckingObjectSprite(const std::string& obj) const;
    /// Whether the object is of the top level (it glows).
    bool CheckParticleOnObject(const Object& obj) const;
    /// Writes the board to the board file.
    void SaveObjects();
    /// Rebuilds the board from the board file (once).
    void LoadObjects();

    /// Why the board cannot be written this run; empty while it can. A read-only board takes no
    /// products and its objects cannot be dragged, so what it shows stays what the disk holds.
    const std::string& read_only() const { return readOnly_; }
    /// Whether the board shows changes that can no longer be written (it became read-only after
    /// them): the panel then stays open.
    bool unsaved_changes() const { return unsaved_; }
    /// Makes the board read-only for the rest of the run and says so to the player.
    ///   `why`     the reason, for the log
    ///   `changed` whether the board already shows changes that did not reach the disk
    void SetReadOnly(const std::string& why, bool changed);

    /// Fills `entries` from the board as it stands, in `cells` order (one per occupied cell).
    void CollectEntries();
    /// The object resting in cell `index`, or null.
    Object* object_in(int index) const;

  private:
    Object& create(engine::Transform& cell);
    /// Puts an object in `cell` as the file (or the catalogue) describes it.
    void place(engine::Transform& cell, const Item& entry);
    bool loaded_ = false;
    std::string readOnly_;
    bool unsaved_ = false;
};

}  // namespace farm
