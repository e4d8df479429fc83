-- A name as a person reads it (login names): compatibility forms folded (full-width letters,
-- no-break and ideographic spaces), every run of white space one space, blanks around it
-- dropped, letters in lower case; empty when nothing visible is left. The simple edition's file
-- has the same function from the program (db::ReadableKey).
create or replace function readable_key(p text) returns text as $$
    select lower(btrim(regexp_replace(normalize(coalesce(p, ''), NFKC), '[\s\u00a0\u3000\u200b\ufeff]+', ' ', 'g'), ' '))
$$ language sql immutable parallel safe;
