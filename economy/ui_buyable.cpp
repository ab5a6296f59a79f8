/*
 * Registers the price panel component, which has no data fields.
 */
#include "economy/ui_buyable.h"

#include "engine/data/fields.h"

WK_COMPONENT(Tarnwick::Bank::UIBuyable, "Tarnwick.Bank.UIBuyable") {}
