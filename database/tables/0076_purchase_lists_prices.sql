-- The purchase invoice register may keep each user to the invoices he made: the option
-- MakerOnlyInvoiceList, off ("0") until the plant switches it on ("-1"); super users always see
-- every invoice.
-- Statements end with a semicolon at the end of a line (see ../README.md).

insert into CodeRuls (ProjName, CodeRuls) values ('MakerOnlyInvoiceList', '0');
