m2 = class(TForm) þÿÿôend.trls.TEm2 = class(TForm) uÿÿÿÿÿend.trls.TEdit;
   ((* Me&o1un: idit;
    (* Me&o1unI: iT