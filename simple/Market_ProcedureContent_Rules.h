#pragma once
// Statements of the process-content list: a process's content lines (:n name, :id line, :m text).
#include <QString>

namespace procedurecontent {

QString LongContentsSql();
QString ProcessIdSql();
QString ContentsSql();
QString ContentSql();
QString UpdateContentSql();
QString InsertContentSql();

} // namespace procedurecontent
