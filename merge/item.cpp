/*
 * Has the board object write its own values into the record's members.
 */
#include "merge/item.h"

#include "merge/object.h"

namespace farm {

Item::Item(const Object& obj) {
    obj.GetObjectInfo(name, price, parrentIndex);
}

}  // namespace farm
