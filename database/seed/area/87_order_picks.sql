-- Delivery methods offered by the sales documents' "交货方式" lists.
insert into JhStyle (JhName) values ('送货上门');
insert into JhStyle (JhName) values ('物流托运');
insert into JhStyle (JhName) values ('快递');
insert into JhStyle (JhName) values ('自提');
