-- When an approval request turns "已批准", the job ticket it names becomes cost approved (FBIT5);
-- a refusal leaves the flag as the save left it.
create trigger CheckBillRequest_TicketPassed after update of fstrState on CheckBillRequest
    for each row execute function scgl_ticket_request_passed();
