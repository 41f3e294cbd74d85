/*
 * Each Play adds one to plays; nothing here resets it.
 */
#include "herd/animal_call.h"

void AnimalCall::Play() {
    ++plays;
}
