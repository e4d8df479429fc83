-- The part names the demo plant has given before, for the part-name drop-down.
insert into bjmemo (fstrmemo) values ('封面');
insert into bjmemo (fstrmemo) values ('内页');
insert into bjmemo (fstrmemo) values ('插页');
insert into bjmemo (fstrmemo) values ('彩盒');
