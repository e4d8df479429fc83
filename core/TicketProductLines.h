#pragma once
// A simple-edition job ticket holds a line per part, and the parts of one product repeat its item,
// size and quantity. The audits of its delivery notes and finished-goods receipts book what they
// move on the product's lowest line of that item and size, so a list of the ticket's products
// reads that line alone, or it shows each product once per part, the later parts with nothing
// delivered or received.
#include <QString>

// " and ..." keeping only a product's lowest line: `row` names the list's row (a table or view
// with GZD, fintOrder, fstrProductID, fstrProductName and fstrProductStyle). A line without an
// item code belongs with the earlier lines of its name and size.
QString FirstLineOfProduct(const QString &row);
