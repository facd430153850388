{ The reference of bench_form_text: Free Pascal's own form converters over
  the form files listed in the file named by the first argument, each file
  read, turned into the binary form format and back into text. }
program fpc_forms;
{$mode objfpc}{$H+}
uses Classes, SysUtils;
var
  Files: TStringList;
  Index: Integer;
  Text, Binary, Back: TMemoryStream;
begin
  Files := TStringList.Create;
  Files.LoadFromFile(ParamStr(1));
  for Index := 0 to Files.Count - 1 do
  begin
    Text := TMemoryStream.Create;
    Binary := TMemoryStream.Create;
    Back := TMemoryStream.Create;
    try
      Text.LoadFromFile(Files[Index]);
      ObjectTextToBinary(Text, Binary);
      Binary.Position := 0;
      ObjectBinaryToText(Binary, Back);
    except
      on E: Exception do
        WriteLn(StdErr, Files[Index], ': ', E.Message);
    end;
    Text.Free;
    Binary.Free;
    Back.Free;
  end;
  Files.Free;
end.
