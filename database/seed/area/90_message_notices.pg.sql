-- The server's customer notice (message kind "0") of a customer waiting for review, as its
-- procedure announces a new one to the users who review customers: the demo's reviewer is Admin.
select SP_SYSTEM_ManualAddCusMsg(UserName => 'Admin', Machine => 'DEMO-PC', CNAME => c.fstrCustomerName,
                                 CID => c.fstrCustomerID, CONTACT => c.fstrCustomerContactName,
                                 PHONE => c.fstOfficePhotoNumber)
  from Customer c
 where c.fstrCustomerID = (select min(fstrCustomerID) from Customer);
