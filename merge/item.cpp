/*
 * Lets the board object fill in the record's three fields itself.
 */
#include "merge/item.h"

#include "merge/object.h"

Item::Item(const Object& obj) {
    obj.GetObjectInfo(name, price, parrentIndex);
}
