-- The simple edition's process items carry their standard requirements (shown as the
-- requirements of a process on its bills); the full edition's items leave them empty.
update gxprice set fstrmemo = '单面;双面;亮光' where fstrGxName2 = '光膜';
update gxprice set fstrmemo = '单面;双面;哑光' where fstrGxName2 = '哑膜';
update gxprice set fstrmemo = '按菲林;对位准确' where fstrGxName2 = '局部UV';
update gxprice set fstrmemo = '压痕清晰;不爆线' where fstrGxName2 = '模切';
update gxprice set fstrmemo = '粘口牢固;不溢胶' where fstrGxName2 = '糊盒';
update gxprice set fstrmemo = '两钉;三钉' where fstrGxName2 = '骑马钉';
update gxprice set fstrmemo = 'PUR胶;热熔胶' where fstrGxName2 = '胶装';
