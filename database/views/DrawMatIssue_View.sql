-- The requisitions alone (issues, additional issues, write-offs), for their register.
create view DrawMatIssue_View as
select * from DrawMatMaster where coalesce(fbitRedOrBlue, 0) = 0;
