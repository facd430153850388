2unit Main;

interface

implementation

procedure TMainForm.FormCreate(Sender: TObject);
begin
  { zxLang1.GetText('IDS_Commented') }
  Caption := 'GetText(''IDS_Commented'')';
  Caption := zxLang1.GetTextC('IDS_Used') + Self.zxLang1.GetText('IDS_Used');
  Hint := MainForm.zxLang1.GetText('IDS_Main') + MainForm.zxLang1.GetText('It''s');
  Hint := zxLang1.GetTextOrDefault('IDS_Other', 'x') + gettext('IDS_Used');
  S := OrdersForm.zxLang1.GetTextOrDefaultC('IDS_Used'#13'x'); // GetText('IDS_Used')
end;

end.
