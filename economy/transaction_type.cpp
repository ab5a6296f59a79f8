/*
 * Registers the transaction type asset with its one data field.
 */
#include "economy/transaction_type.h"

#include "engine/data/fields.h"

WK_ASSET(Tarnwick::ForgewellFramework::TransactionType, "Tarnwick.ForgewellFramework.TransactionType") {
    f.field("Type", &Tarnwick::ForgewellFramework::TransactionType::Type);
}
