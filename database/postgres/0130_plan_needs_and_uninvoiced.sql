
-- What this version made is kept in ../functions/, ../views/ and ../triggers/.
