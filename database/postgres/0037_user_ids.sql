-- Users matched by id (see ../tables/0037_user_ids.sql): every copy of an internal message,
-- the approval workflow included, names its owner by user id in fstrOwnerID.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- A message of the approval workflow from p_from (user id p_from_id) to the users p_to (ids):
-- the copy of the sender and one copy per user, each owned by its user id, kind p_kind ("2"
-- request, "3" result), with one bill row. Answers the message number.
drop function if exists approval_message(varchar, varchar, integer[], varchar, text, CheckBillRequest, varchar);
