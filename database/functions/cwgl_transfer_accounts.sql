-- The two accounts a transfer moves money between, by its kind: out of "from", into "into".
create or replace function cwgl_transfer_accounts(kind varchar, inbank varchar, outbank varchar,
                                       out from_account varchar, out into_account varchar, out held varchar) as $$
begin
    held := null;
    case trim(coalesce(kind, ''))
        when '现金解款' then from_account := '现金'; into_account := trim(inbank);
        when '现金支票' then from_account := trim(outbank); into_account := '现金';
        when '银行入帐' then from_account := '应收票据'; into_account := trim(inbank); held := '应收票据';
        when '银行划帐' then from_account := trim(outbank); into_account := '应付票据'; held := '应付票据';
        else from_account := trim(outbank); into_account := trim(inbank);
    end case;
end
$$ language plpgsql immutable;
