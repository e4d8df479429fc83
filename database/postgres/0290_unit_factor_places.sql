-- Two figures a purchase carries kept four places where the bills keep six. A purchase return
-- line's count (fdbl5, rolls or sheets weighed to six places as its receipt line holds them) was
-- kept as 0.6543 for 0.654321, and so was the returned count written back to the receipt line
-- (IWarehouseDetail.fdblxs1, the sum of the audited returns' counts). A material's purchase unit
-- factor (how many of its unit one purchase package holds) was kept as 0.0344 for 0.034412, and
-- every count typed in packages was worked to the wrong weight.
-- Statements end with a semicolon at the end of a line (see ../README.md).
alter table REIWarehouseDetail alter column fdbl5 type numeric(18,6);
alter table Product alter column fdblCgBz type numeric(18,6);
