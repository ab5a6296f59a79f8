/*
 * Registers a named balance's name, previous value and current value as data fields, under their
 * member names.
 */
#include "economy/currency_definition.h"

#include "engine/data/fields.h"

WK_RECORD(Tarnwick::ForgewellFramework::CurrencyDefinition, "Tarnwick.ForgewellFramework.CurrencyDefinition") {
    using Tarnwick::ForgewellFramework::CurrencyDefinition;
    f.field("name", &CurrencyDefinition::name);
    f.field("oldValue", &CurrencyDefinition::oldValue);
    f.field("value", &CurrencyDefinition::value);
}
