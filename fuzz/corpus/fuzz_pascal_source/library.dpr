library Tools;

uses
  SysUtils,
  Sub.Unit2 in 'sub\Unit2.pas',
  Unit3 in 'It''s.pas' {Form3},
  Unit4 in 'Unit4.pas' (* not a form *);

begin
end.
