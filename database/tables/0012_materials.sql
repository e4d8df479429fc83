-- Materials: a category's two-letter code starts the code of every material in
-- it, so two categories must not share one.
create unique index productsort_dh on productsort (SortDefault);

-- One optional-supplier row per material and supplier: adding a supplier again
-- changes its price.
create unique index ProductSupply_Pair on ProductSupply (fstrproductid, fstrSupplyid);

-- Material categories a user may use (CustomerID holds the user id as text).
create table ProductPowerTable (
    CustomerID       varchar(30) not null,
    ProductSortID    varchar(30) not null,
    ProductSortName  varchar(50),
    primary key (CustomerID, ProductSortID)
);

-- The material list searches by name and the stock rows of a size.
create index Product_Name on Product (fstrProductName);
create index StockInit_Warehouse on StockInit (FSTRPRODUCTID, fstrproductstyle, fstr1, fstrOhID);
