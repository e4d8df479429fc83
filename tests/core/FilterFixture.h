#pragma once
// A small table for the filter tests on either engine: texts with a quote, a percent sign and an
// underscore, numbers, dates with and without a time, flags and whole numbers, and NULLs.
#include "platform/data/Connection.h"

// Creates and fills flt_list: fintID, fstrName, fdblQty, fdatDate, fbitFlag, fintNum.
void CreateFilterTable(db::Connection &con);
