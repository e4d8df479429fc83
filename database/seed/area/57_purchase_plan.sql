-- The internal cooperation notes' right ("内部协作单") for the demo administrators' role.
insert into UserPowerTable (IdUser, Modulo, ObjName) values (2, 'NewProject', 'N5701');
