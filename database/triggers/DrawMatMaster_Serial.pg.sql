-- Last in the file: the script reader takes a trigger statement up to its end.
create trigger DrawMatMaster_Serial before insert on DrawMatMaster
    for each row execute function DrawMatMaster_Serial();
