unit Edited;

interface

uses SysUtils, Classes, QForms, QStdCtrls; // the form's units

type
  TForm1 = class(TForm) Button1: TButton end;

  TForm2 = class(TForm)
    Label1: TLabel; Edit1: QStdCtrls.TEdit;
    (* Memo1: TMemo; *)
    Memo1: TMemo
    ;
    procedure FormCreate(Sender: TObject);
  private
    FCount: Integer;
  end;

implementation

{$R *.xfm}

procedure TForm2.FormCreate(Sender: TObject);
begin
  Caption := 'end;';
end;

end.
