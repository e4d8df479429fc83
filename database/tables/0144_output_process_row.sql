-- An output row names the process row its reporter picked (the row's fintID in the prepress,
-- printing or post-press rows), so two rows of a part with one detail text (front and back, both
-- "四色") are each credited with their own output. Rows kept before name none (null).
-- Statements end with a semicolon at the end of a line (see ../README.md).

alter table WorkerQty add column fintGxID integer;
