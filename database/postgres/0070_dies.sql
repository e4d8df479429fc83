-- A customer's next die number looks up the numbers starting with the customer id and "-": a
-- prefix LIKE that a plain index in the database's collation cannot serve.
-- Statements end with a semicolon at the end of a line (see ../README.md).
create index Dminfo_Dmid_prefix on Dminfo (Dmid varchar_pattern_ops);
