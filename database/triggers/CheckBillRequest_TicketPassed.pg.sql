-- The trigger CheckBillRequest_TicketPassed.
create trigger CheckBillRequest_TicketPassed after update of fstrState on CheckBillRequest
    for each row execute function scgl_ticket_request_passed();
