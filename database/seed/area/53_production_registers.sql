-- The right of the unreported output list ("未清产量上报") for the demo administrators' role.
insert into UserPowerTable (IdUser, Modulo, ObjName) values (2, 'NewProject', 'N953');
